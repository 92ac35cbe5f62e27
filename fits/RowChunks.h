// How a pass shares out a plane's rows among the worker threads, and the
// loop that runs it: workers take chunks of whole rows, each with a scratch
// row of its own, and the calling thread finishes the chunks in row order.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "PlaneView.h"
#include "WorkerThreads.h"

struct RowChunks {
    int32_t threads;
    int32_t rowsPerChunk;  // the last chunk may be short
    int32_t chunks;

    // Chunks of at most mostRows rows, for a pass that stages its output.
    static RowChunks of(const PlaneView& plane, int32_t mostRows = INT32_MAX)
    {
        const int32_t height = std::max(plane.height, 1);
        const int32_t threads = std::min(plane.threads, height);
        const int32_t rowsPerChunk = std::clamp(WorkerThreads::chunkRows(height, threads), 1, std::max(mostRows, 1));
        return {threads, rowsPerChunk, (plane.height + rowsPerChunk - 1) / rowsPerChunk};
    }
};

// Runs a pass over the plane's rows: visit(worker, slot, firstRow, endRow,
// values) on a worker, values being that worker's scratch row of width
// doubles, then finish(slot, firstRow, endRow) on the calling thread in row
// order; a finish that answers false ends the pass. At most `ahead` chunks
// are visited and not yet finished, so a chunk may stage its output in slot
// (from 0 to ahead - 1) for its finish.
template <typename Visit, typename Finish>
void forEachRowChunk(const PlaneView& plane, const RowChunks& chunks, int32_t ahead, Visit visit, Finish finish)
{
    const int32_t height = plane.height;
    const int32_t rows = chunks.rowsPerChunk;
    // Every worker's scratch row, allocated here on the host's thread.
    const size_t width = static_cast<size_t>(plane.width);
    std::vector<double> scratch(static_cast<size_t>(chunks.threads) * width);
    auto compute = [&](int32_t worker, int32_t chunk) {
        const int32_t first = chunk * rows;
        visit(worker, chunk % ahead, first, std::min(first + rows, height),
              scratch.data() + static_cast<size_t>(worker) * width);
    };
    auto done = [&](int32_t chunk) {
        const int32_t first = chunk * rows;
        return finish(chunk % ahead, first, std::min(first + rows, height));
    };
    WorkerThreads::run(chunks.threads, chunks.chunks, ahead, compute, done);
}
