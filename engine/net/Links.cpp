/*
 * Opens web addresses outside the program. Open turns away anything but http and https, then hands
 * the address to the opener set by SetOpener or, if there is none, to OpenWithDesktop, which
 * starts xdg-open as a child process. The children's ids are kept so that each later start can
 * collect those that have exited.
 */
#include "engine/net/Links.h"

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/WebAddress.h"

extern char** environ;

namespace engine {

namespace {

struct LinksState {
    Links::Opener opener;
    std::vector<pid_t> children;  // started openers not yet reaped
};

LinksState& state() {
    static LinksState s;
    return s;
}

// Openers usually exit at once after handing over to the browser; collect them without waiting.
void reapChildren() {
    auto& children = state().children;
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // waitpid returns 0 for a child still running, which stays listed; ECHILD means there is
        // no such child left to wait for.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

} // namespace

bool Links::Open(std::string_view url) {
    if (!isWebAddress(url)) {
        Log::warning("links: refused to open \"" + printableAddress(url) + "\" (only http and https)");
        return false;
    }
    auto& s = state();
    std::string address(url);
    return s.opener ? s.opener(address) : OpenWithDesktop(address);
}

void Links::SetOpener(Opener opener) { state().opener = std::move(opener); }

bool Links::OpenWithDesktop(const std::string& url) {
    reapChildren();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Follows the stdout redirect, so stderr goes to /dev/null as well.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    std::string program = "xdg-open";
    // Passed as one argument with no shell between, so characters such as & in the address arrive
    // unchanged.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);

    if (rc != 0) {
        // posix_spawnp returns the error number itself, so errno is not consulted.
        Log::warning("links: could not start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    state().children.push_back(pid);
    return true;
}

} // namespace engine
