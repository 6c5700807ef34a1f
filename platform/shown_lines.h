// The lines a backend shows beside the picture (the window's title, the page's line) for a few
// seconds each. The lines said while the program starts (a recovery file is there, a data file
// is missing) wait their turn, one after the other; a later line replaces whatever is shown or
// waiting. Times are milliseconds of the backend's own clock.
#pragma once

#include <deque>
#include <string>

class ShownLines {
  public:
    static constexpr double hold_ms = 4000;

    void add(const std::string& line, bool starting) {
        if (!starting) {
            lines.clear();
            started = false;
        }
        lines.push_back(line);
    }

    // The line to show at now, "" for none. True when it differs from what the last call gave.
    bool update(double now, std::string& line) {
        if (started && now >= until) {
            lines.pop_front();
            started = false;
        }
        if (!lines.empty() && !started) {
            started = true;
            until = now + hold_ms;
        }
        line = lines.empty() ? std::string() : lines.front();
        const bool changed = line != shown;
        shown = line;
        return changed;
    }

  private:
    std::deque<std::string> lines; // the one shown first
    bool started = false;          // the first line's time runs
    double until = 0;
    std::string shown;
};
