// The host's side of the pixel transfer: it takes each rectangle the module
// describes in the parameter block and copies it into the picture, and it
// follows the module's progress reports.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DefaultInitAllocator.h"
#include "HostParams.h"
#include "HostProtocol.h"

// The module writes every sample it delivers, so a plane is not zeroed
// ahead of the transfer; the receiver zeroes what it never delivered.
using PicturePlane = std::vector<uint16_t, DefaultInitAllocator<uint16_t>>;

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
    // Ends the transfer: what the module never delivered reads as zero.
    void end();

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
    // Per plane and row (plane * height + y): whether its samples were set.
    std::vector<uint8_t> rowsSet_;
};
