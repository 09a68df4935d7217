#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <unistd.h>

/// An X server without a screen, which is the process's display for as long as this lives.
class VirtualDisplay {
public:
    VirtualDisplay()
        : server(popen("echo $$; exec Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null", "r")) {
        int number = 0;
        if (std::fscanf(server, "%d %d", &process, &number) != 2) throw std::runtime_error("Cannot start Xvfb.");
        setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    }

    ~VirtualDisplay() {
        kill(process, SIGTERM);
        pclose(server);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// Unsets what would lead a window elsewhere than to this display.
    static void ForgetOtherDisplays() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) unsetenv(name);
    }

    /// Has another program act on the window with that title, as a user would. True when it could.
    static bool Operate(const std::string& title, const std::string& actions) {
        return std::system(("timeout 30 xdotool search --sync --name " + title + " " + actions).c_str()) == 0;
    }

private:
    std::FILE* server;
    pid_t process = 0;
};
