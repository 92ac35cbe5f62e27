// The host's side of the pixel transfer: it takes each rectangle the module
// describes in the parameter block and copies it into the picture, and it
// follows the module's progress reports.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "HostParams.h"
#include "HostProtocol.h"
#include "ZeroedAllocator.h"

// A plane reads as zero where the module delivered nothing, without a pass
// that clears it ahead of the samples the module writes.
using PicturePlane = std::vector<uint16_t, ZeroedAllocator<uint16_t>>;

struct Picture {
    int width = 0;
    int height = 0;
    int depth = 0;       // 8 or 16 bits per sample
    int planeCount = 0;  // 1 grey, 2 grey and transparency
    int32_t maxValue = 0;
    // planes[p][y * width + x], top row first
    std::vector<PicturePlane> planes;
    // rows delivered, per plane
    std::vector<int> rowsDelivered;

    bool complete() const;
};

struct ProgressReport {
    int32_t done;
    int32_t total;
};

class PictureReceiver {
public:
    PictureReceiver();
    ~PictureReceiver();
    PictureReceiver(const PictureReceiver&) = delete;
    PictureReceiver& operator=(const PictureReceiver&) = delete;

    // Takes the image the module described after its start selector.
    void begin(const FormatParams& params);

    AdvanceStateProc advanceStateProc() const;
    ProgressProc progressProc() const;

    Picture picture;
    std::vector<ProgressReport> progress;
    std::vector<std::string> protocolErrors;
    int advanceCalls = 0;
    // Answer this code from the given (1-based) advance-state call on; 0: never.
    int stopAtCall = 0;
    int16_t stopAnswer = resultCancelled;
    std::function<void(int32_t done, int32_t total)> onProgress;

    int16_t advance();
    void reportProgress(int32_t done, int32_t total);

private:
    const FormatParams* params_ = nullptr;
};
