// Delivery of the stretched plane into the host, one row at a time, then
// the transparency plane that hides undefined pixels.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "FitsImage.h"
#include "HostCall.h"
#include "HostParams.h"
#include "ImageHost.h"
#include "OutputSample.h"

namespace {

// The host presets its transparency field to this when it takes a transparency plane.
constexpr int32_t hostAcceptsTransparency = -1;
constexpr int32_t transparencyPlaneFollows = 1;
// Hosts of major version 7 take 255 as opaque at either depth.
constexpr uint8_t hostWith8BitTransparency = 7;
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

}  // namespace

int32_t FitsImage::outputPlaneCount() const
{
    return current_.hasNulls && owner_->hostParams()->transparencyIndex == hostAcceptsTransparency ? 2 : 1;
}

void FitsImage::transferToHost(NullValueMode nullValueMode)
{
    showProgressCaption("Transfering image from memory into Tessary...");
    const StretchOperation stretch = selectStretch(true, 0.0);
    if (pixels_ == nullptr)
        return;
    const bool withTransparency = nullValueMode == nullsTransparent && outputPlaneCount() == 2;
    if (outputDepth == 8)
        transferPlanes<uint8_t>(stretch, withTransparency);
    else
        transferPlanes<uint16_t>(stretch, withTransparency);
}

template <typename Sample>
void FitsImage::transferPlanes(StretchOperation stretch, bool withTransparency)
{
    constexpr int16_t bits = 8 * sizeof(Sample);
    const int32_t width = current_.width;
    const int32_t height = current_.height;
    const int16_t planes = withTransparency ? 2 : 1;

    std::vector<Sample> output(static_cast<size_t>(width));
    FormatParams& params = *owner_->hostParams();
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
    auto deliverRow = [&](int32_t row) {
        if (owner_->importResult() != 0)
            return false;
        params.rectTop = static_cast<int16_t>(height - row - 1);
        params.rectBottom = static_cast<int16_t>(height - row);
        owner_->setImportResult(hostCall(params.advanceState));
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
    const int32_t threads = rowChunks().threads;
    const int32_t ahead = 2 * threads;
    const size_t slotBytes = stagingBytes / static_cast<size_t>(ahead);
    const RowChunks chunks = rowChunks(static_cast<int32_t>(slotBytes / (sizeof(Sample) * static_cast<size_t>(width))));
    const size_t rowSamples = static_cast<size_t>(width);
    const size_t slotSamples = static_cast<size_t>(chunks.rowsPerChunk) * rowSamples;
    std::vector<Sample> staged(static_cast<size_t>(ahead) * slotSamples);
    auto stagedRow = [&](int32_t slot, int32_t row) {
        return staged.data() + static_cast<size_t>(slot) * slotSamples +
               static_cast<size_t>(row % chunks.rowsPerChunk) * rowSamples;
    };
    forEachRowChunk(
        chunks, ahead,
        [&](int32_t, int32_t slot, int32_t first, int32_t end, double* values) {
            for (int32_t row = first; row < end; ++row) {
                stretchedRow(stretch, true, row, values);
                const int8_t* flags = rowFlags(row);
                Sample* out = stagedRow(slot, row);
                for (int32_t x = 0; x < width; ++x)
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
        transferTransparency(params, output, deliverRow);
}

template <typename Sample, typename DeliverRow>
void FitsImage::transferTransparency(FormatParams& params, std::vector<Sample>& output, DeliverRow deliverRow)
{
    // 0 hides an undefined pixel; every other pixel is opaque.
    const Sample opaque = sizeof(Sample) == 1 || owner_->hostMajorVersion() == hostWith8BitTransparency
                              ? 255
                              : std::numeric_limits<Sample>::max();
    const int32_t width = current_.width;
    params.transparencyIndex = transparencyPlaneFollows;
    params.loPlane = 1;
    params.hiPlane = 1;
    for (int32_t row = 0; row < current_.height; ++row) {
        const int8_t* flags = rowFlags(row);
        for (int32_t x = 0; x < width; ++x)
            output[static_cast<size_t>(x)] = flags[x] != 0 ? 0 : opaque;
        if (!deliverRow(row))
            return;
    }
}
