#include "TransferPass.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "HostCall.h"
#include "OutputSample.h"
#include "RowChunks.h"

namespace {

constexpr int32_t transparencyPlaneFollows = 1;
// Room for the rows that workers have stretched and the host has yet to take.
constexpr size_t stagingBytes = 1 << 20;

// Points the host at the output row for the transfer and takes the address
// back however the transfer ends, so the host never keeps a freed row.
class DeliveryBuffer {
public:
    DeliveryBuffer(FormatParams& params, void* row) : params_(params) { params_.data = row; }
    ~DeliveryBuffer() { params_.data = nullptr; }
    DeliveryBuffer(const DeliveryBuffer&) = delete;
    DeliveryBuffer& operator=(const DeliveryBuffer&) = delete;

private:
    FormatParams& params_;
};

template <typename Sample, typename DeliverRow>
void deliverTransparency(const PlaneView& plane, const HostCapabilities& host, FormatParams& params,
                         std::vector<Sample>& output, DeliverRow deliverRow)
{
    // 0 hides an undefined pixel; every other pixel is opaque.
    const Sample opaque = sizeof(Sample) == 1 ? 255 : host.sixteenBitOpaque;
    const int32_t width = plane.width;
    params.transparencyIndex = transparencyPlaneFollows;
    params.loPlane = 1;
    params.hiPlane = 1;
    for (int32_t row = 0; row < plane.height; ++row) {
        const int8_t* flags = plane.rowFlags(row);
        for (int32_t x = 0; x < width; ++x)
            output[static_cast<size_t>(x)] = flags[x] != 0 ? 0 : opaque;
        if (!deliverRow(row))
            return;
    }
}

template <typename Sample>
int16_t deliverPlanes(const PlaneView& plane, const Stretch& stretch, bool withTransparency, FormatParams& params,
                      const HostCapabilities& host)
{
    constexpr int16_t bits = 8 * sizeof(Sample);
    const int32_t width = plane.width;
    const int32_t height = plane.height;
    const int16_t planes = withTransparency ? 2 : 1;

    std::vector<Sample> output(static_cast<size_t>(width));
    params.imageMode = bits == 8 ? imageModeGray8 : imageModeGray16;
    params.imageRows = static_cast<int16_t>(height);
    params.imageColumns = static_cast<int16_t>(width);
    params.depth = bits;
    params.planes = planes;
    params.colBytes = sizeof(Sample);
    params.rowBytes = static_cast<int32_t>(sizeof(Sample)) * width;
    params.planeBytes = 0;
    DeliveryBuffer delivery(params, output.data());
    if (bits == 16)
        params.maxValue = std::numeric_limits<uint16_t>::max();

    const int32_t progressTotal = planes * height;
    int32_t progressDone = 1;
    // The host's picture runs top-down, so FITS row r is picture row
    // height - r - 1 and the host receives its last row first. A refusal of
    // the host stops before the next row.
    int16_t stop = 0;
    auto deliverRow = [&](int32_t row) {
        if (stop != 0)
            return false;
        params.rectTop = static_cast<int16_t>(height - row - 1);
        params.rectBottom = static_cast<int16_t>(height - row);
        stop = hostCall(params.advanceState);
        hostCall(params.progressProc, progressDone++, progressTotal);
        return true;
    };

    params.loPlane = 0;
    params.hiPlane = 0;
    params.rectLeft = 0;
    params.rectRight = static_cast<int16_t>(width);
    // Workers stretch chunks of rows into staging slots; the host's thread
    // delivers them one row at a time, in order. The slots together hold
    // about stagingBytes.
    const int32_t threads = RowChunks::of(plane).threads;
    const int32_t ahead = 2 * threads;
    const size_t slotBytes = stagingBytes / static_cast<size_t>(ahead);
    const RowChunks chunks =
        RowChunks::of(plane, static_cast<int32_t>(slotBytes / (sizeof(Sample) * static_cast<size_t>(width))));
    const size_t rowSamples = static_cast<size_t>(width);
    const size_t slotSamples = static_cast<size_t>(chunks.rowsPerChunk) * rowSamples;
    std::vector<Sample> staged(static_cast<size_t>(ahead) * slotSamples);
    auto stagedRow = [&](int32_t slot, int32_t row) {
        return staged.data() + static_cast<size_t>(slot) * slotSamples +
               static_cast<size_t>(row % chunks.rowsPerChunk) * rowSamples;
    };
    forEachRowChunk(
        plane, chunks, ahead,
        [&](int32_t, int32_t slot, int32_t first, int32_t end, double* values) {
            // The row's length in the worker's own frame: the stores of
            // bytes would fetch it anew from where the calling thread writes.
            const int32_t count = width;
            for (int32_t row = first; row < end; ++row) {
                plane.readRow(row, &stretch, values);
                const int8_t* flags = plane.rowFlags(row);
                Sample* out = stagedRow(slot, row);
                for (int32_t x = 0; x < count; ++x)
                    out[x] = flags[x] != 0 ? 0 : toOutputSample<Sample>(values[x]);
            }
        },
        [&](int32_t slot, int32_t first, int32_t end) {
            for (int32_t row = first; row < end; ++row) {
                std::copy_n(stagedRow(slot, row), width, output.begin());
                if (!deliverRow(row))
                    return false;
            }
            return true;
        });

    if (withTransparency)
        deliverTransparency(plane, host, params, output, deliverRow);
    return stop;
}

}  // namespace

int16_t deliverPlane(const PlaneView& plane, const Stretch& stretch, int32_t depth, bool withTransparency,
                     FormatParams& params, const HostCapabilities& host)
{
    if (depth == 8)
        return deliverPlanes<uint8_t>(plane, stretch, withTransparency, params, host);
    return deliverPlanes<uint16_t>(plane, stretch, withTransparency, params, host);
}
