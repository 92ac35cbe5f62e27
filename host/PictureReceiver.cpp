/*
 * Takes an image from a module piece by piece: begin reads its size from the parameter block and
 * allocates the planes, and each call of advance checks the rectangle then in the block and copies
 * its samples. The module calls plain functions, which pass the call on to the one live receiver
 * through activeReceiver. begin has to come before advance. Errors in what the module describes
 * are collected in protocolErrors, not thrown.
 */
#include "PictureReceiver.h"

#include <cstring>
#include <stdexcept>

#include "HostProtocol.h"

namespace {

// The callbacks have no argument that could name a receiver, so they find it here; they may be
// called only while one exists.
PictureReceiver* activeReceiver = nullptr;

extern "C" {

int16_t receiverAdvance()
{
    return activeReceiver->advance();
}

void receiverProgress(int32_t done, int32_t total)
{
    activeReceiver->reportProgress(done, total);
}

}  // extern "C"

}  // namespace

bool Picture::complete() const
{
    if (planeCount == 0 || static_cast<int>(rowsDelivered.size()) != planeCount)
        return false;
    for (int rows : rowsDelivered)
        if (rows < height)
            return false;
    return true;
}

PictureReceiver::PictureReceiver()
{
    // Throwing here leaves the first receiver registered, as the destructor does not run for an
    // object whose constructor threw.
    if (activeReceiver != nullptr)
        throw std::logic_error("only one host at a time");
    activeReceiver = this;
}

PictureReceiver::~PictureReceiver()
{
    activeReceiver = nullptr;
}

AdvanceStateProc PictureReceiver::advanceStateProc() const
{
    return receiverAdvance;
}

ProgressProc PictureReceiver::progressProc() const
{
    return receiverProgress;
}

void PictureReceiver::begin(const FormatParams& params)
{
    // The block is kept by address and read again at each advance, so it must outlive the
    // transfer.
    params_ = &params;
    picture = Picture{};
    picture.width = params.imageColumns;
    picture.height = params.imageRows;
    picture.depth = params.depth;
    picture.planeCount = params.planes;
    if (picture.width <= 0 || picture.height <= 0 || (picture.depth != 8 && picture.depth != 16) ||
        picture.planeCount < 1 || picture.planeCount > 2) {
        // Zero planes mark the image as refused: advance then fails and complete answers false.
        protocolErrors.push_back("the module described an image the host cannot make");
        picture.planeCount = 0;
        return;
    }
    size_t samples = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    picture.planes.resize(static_cast<size_t>(picture.planeCount));
    for (PicturePlane& plane : picture.planes)
        plane.resize(samples);
    picture.rowsDelivered.assign(static_cast<size_t>(picture.planeCount), 0);
}

int16_t PictureReceiver::advance()
{
    ++advanceCalls;
    const FormatParams* p = params_;
    if (p == nullptr || picture.planeCount == 0) {
        protocolErrors.push_back("pixels delivered before the image was described");
        return resultGeneralFailure;
    }
    // The depth may be rewritten during the transfer, but the picture's depth is fixed.
    int bytesPerSample = picture.depth / 8;
    // Right and bottom are exclusive, hiPlane is inclusive. Rows may be padded but not short: 100
    // columns at 16 bits need rowBytes of 200 or more.
    bool fits = p->data != nullptr && p->rectLeft >= 0 && p->rectLeft < p->rectRight &&
                p->rectRight <= picture.width && p->rectTop >= 0 && p->rectTop < p->rectBottom &&
                p->rectBottom <= picture.height && p->loPlane >= 0 && p->loPlane <= p->hiPlane &&
                p->hiPlane < picture.planeCount && p->colBytes == bytesPerSample &&
                p->rowBytes >= (p->rectRight - p->rectLeft) * bytesPerSample && p->depth == picture.depth;
    if (!fits) {
        protocolErrors.push_back("the module described a rectangle outside the image");
        return resultGeneralFailure;
    }
    // The last value that is not zero holds; at 8 bits maxValue stays 0.
    if (p->maxValue != 0 && picture.depth == 16)
        picture.maxValue = p->maxValue;
    const uint8_t* base = static_cast<const uint8_t*>(p->data);
    for (int plane = p->loPlane; plane <= p->hiPlane; ++plane) {
        // The data pointer stands at the rectangle's first sample in loPlane, so offsets count
        // from there, not from plane 0 or row 0.
        const uint8_t* planeStart = base + static_cast<ptrdiff_t>(plane - p->loPlane) * p->planeBytes;
        PicturePlane& target = picture.planes[static_cast<size_t>(plane)];
        for (int y = p->rectTop; y < p->rectBottom; ++y) {
            const uint8_t* row = planeStart + static_cast<ptrdiff_t>(y - p->rectTop) * p->rowBytes;
            uint16_t* out = target.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width) + p->rectLeft;
            const size_t count = static_cast<size_t>(p->rectRight - p->rectLeft);
            if (bytesPerSample == 2) {
                std::memcpy(out, row, count * sizeof(uint16_t));
            } else {
                for (size_t x = 0; x < count; ++x)
                    out[x] = row[x];
            }
        }
        picture.rowsDelivered[static_cast<size_t>(plane)] += p->rectBottom - p->rectTop;
    }
    // The samples of the stopping call are already in the picture. Refused calls count towards
    // stopAtCall too.
    if (stopAtCall > 0 && advanceCalls >= stopAtCall)
        return stopAnswer;
    return 0;
}

void PictureReceiver::reportProgress(int32_t done, int32_t total)
{
    progress.push_back({done, total});
    if (onProgress)
        onProgress(done, total);
}
