// One line on a terminal that shows how far the work has come: a text and,
// when the work is counted, a bar and its percentage. It is drawn over
// itself in place, at most ten times a second however often it is told,
// and never wider than the terminal, so that it never wraps.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

class ProgressLine {
public:
    explicit ProgressLine(std::FILE* terminal);
    // Takes the line off the terminal.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The text, and done of total when the work is counted (total > 0);
    // drawn now when a drawing is due, else by a later show or refresh.
    void show(const std::string& text, int64_t done = 0, int64_t total = 0);
    // Draws what was shown since the last drawing, when a drawing is due.
    void refresh();
    // Takes the line off the terminal, so that other lines can be printed;
    // the next drawing puts it back.
    void clear();

private:
    void draw();

    std::FILE* terminal_;
    std::string text_;
    int64_t done_ = 0;
    int64_t total_ = 0;
    bool pending_ = false;
    size_t drawnWidth_ = 0;  // of the line on the terminal; 0: none there
    std::chrono::steady_clock::time_point lastDrawing_;
    bool everDrawn_ = false;
};
