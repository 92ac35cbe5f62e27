#include "ProgressLine.h"

#include <algorithm>

#include "StandardStreams.h"

namespace {

// A person reads no faster, and each drawing costs the terminal a line's bytes.
constexpr std::chrono::milliseconds drawingInterval(100);
constexpr int barWidth = 20;

}  // namespace

ProgressLine::ProgressLine(std::FILE* terminal) : terminal_(terminal) {}

ProgressLine::~ProgressLine()
{
    clear();
}

void ProgressLine::show(const std::string& text, int64_t done, int64_t total)
{
    text_ = text;
    done_ = done;
    total_ = total;
    pending_ = true;
    refresh();
}

void ProgressLine::refresh()
{
    if (!pending_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (everDrawn_ && now - lastDrawing_ < drawingInterval)
        return;
    lastDrawing_ = now;
    everDrawn_ = true;
    pending_ = false;
    draw();
}

void ProgressLine::clear()
{
    if (drawnWidth_ == 0)
        return;
    std::fprintf(terminal_, "\r%*s\r", static_cast<int>(drawnWidth_), "");
    std::fflush(terminal_);
    drawnWidth_ = 0;
    // What was shown comes back with the next drawing.
    pending_ = true;
}

void ProgressLine::draw()
{
    std::string counted;
    if (total_ > 0) {
        const int64_t done = std::clamp<int64_t>(done_, 0, total_);
        const int filled = static_cast<int>(done * barWidth / total_);
        counted = " [" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(barWidth - filled), ' ') +
                  "] " + std::to_string(done * 100 / total_) + "%";
    }
    // The last column stays free: a line that fills it wraps on some terminals.
    const size_t width = static_cast<size_t>(std::max(terminalColumns(terminal_) - 1, 1));
    std::string line = text_.substr(0, width > counted.size() ? width - counted.size() : 0) + counted;
    line.resize(std::min(line.size(), width));
    const size_t blanks = drawnWidth_ > line.size() ? drawnWidth_ - line.size() : 0;
    std::fprintf(terminal_, "\r%s%*s", line.c_str(), static_cast<int>(blanks), "");
    std::fflush(terminal_);
    drawnWidth_ = std::max(line.size(), size_t{1});
}
