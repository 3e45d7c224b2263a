#pragma once
// Opens web links in the desktop's browser; http and https only.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Links {
public:
    using Opener = std::function<bool(const std::string& url)>;

    // Hands the address to the opener; refuses (with a warning) anything but a plain http or https address.
    // True when the opener was started.
    static bool Open(std::string_view url);

    // Replaces the launcher (tests); nullptr restores the desktop's opener.
    static void SetOpener(Opener opener);

private:
    // Starts xdg-open with the address as its one argument, no shell, output discarded, never waited on.
    static bool OpenWithDesktop(const std::string& url);
};

} // namespace engine
