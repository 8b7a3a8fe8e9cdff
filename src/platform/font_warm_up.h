// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

// The font database takes a third of the start, most of it fontconfig reading
// its configuration, which needs no application object. Made first thing in
// main, this reads it on a second core while the toolkit connects to the
// display, then fills Qt's font database once applicationReady() says the
// application object exists. The first text laid out waits for the database,
// never reads it half-made.
class FontWarmUp {
  public:
    FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;
    // Joins; without applicationReady() the thread skips Qt's part.
    ~FontWarmUp();

    void applicationReady();
    // Until the configuration is read: a font match before then would start
    // reading it a second time, on the caller's thread, alongside this one.
    void waitForConfiguration();

  private:
    void run();
    void release(bool fill);

    std::mutex m_mutex;
    std::condition_variable m_changed; // the configuration read, or the thread released
    bool m_configRead = false;
    bool m_decided = false;
    bool m_fill = false;
    std::thread m_thread;
};

} // namespace platform
