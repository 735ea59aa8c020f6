// Launches a program on the X display named by DISPLAY (no window manager)
// and watches it from outside: when its window maps, when the window is
// first painted (the X server's DAMAGE report on it), and when the program
// has read its SoundFont (the .sf2 file open, then closed again, in
// /proc/PID/fd). Prints one line of milliseconds since the launch, then ends
// the program. Usage: bench_launch PROGRAM
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto giveUpAfter = std::chrono::seconds(30);
constexpr auto pollEvery = std::chrono::microseconds(500);

bool holdsSoundFont(pid_t pid)
{
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return false;
    while (const dirent *entry = readdir(dir.get())) {
        char target[4096];
        const std::string link = folder + "/" + entry->d_name;
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length > 4 && std::strncmp(target + length - 4, ".sf2", 4) == 0)
            return true;
    }
    return false;
}

struct Watch {
    std::optional<double> mapped, painted, fontOpened, fontRead;
    bool done() const { return painted && fontRead; }
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
        return 2;
    }
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    xcb_damage_query_version_reply_t *version =
        xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr);
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!version || !damage || !damage->present) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 1;
    }
    std::free(version);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(x);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(argv[1], argv[1], static_cast<char *>(nullptr));
        _exit(127);
    }
    const auto sinceStart = [start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };

    Watch watch;
    while (!watch.done() && Clock::now() - start < giveUpAfter) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const int type = event->response_type & 0x7F;
            // Watched from creation, so that no paint right after the map is missed.
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(x);
            } else if (type == XCB_MAP_NOTIFY && !watch.mapped) {
                watch.mapped = sinceStart();
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && !watch.painted) {
                watch.painted = sinceStart();
            }
            std::free(event);
        }
        const bool holding = holdsSoundFont(pid);
        if (holding && !watch.fontOpened)
            watch.fontOpened = sinceStart();
        if (!holding && watch.fontOpened && !watch.fontRead)
            watch.fontRead = sinceStart();
        usleep(std::chrono::duration_cast<std::chrono::microseconds>(pollEvery).count());
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);

    const auto show = [](const std::optional<double> &ms) { return ms ? *ms : -1.0; };
    std::printf("mapped %.1f painted %.1f font-opened %.1f font-read %.1f\n", show(watch.mapped),
                show(watch.painted), show(watch.fontOpened), show(watch.fontRead));
    return watch.done() ? 0 : 1;
}
