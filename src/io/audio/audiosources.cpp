/*
 * Asks the sound server for its recording sources through a PulseAudio main loop turned by hand on
 * the calling thread. Connecting, asking and answering progress only while listAudioSources turns
 * that loop; the answer arrives in takeSource, which fills a Listing on the caller's stack until
 * it is done.
 */
#include "io/audio/audiosources.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// A server that accepts the connection but never answers must not hang the caller.
constexpr auto kPatience = std::chrono::seconds(3);

struct Listing
{
    AudioSourceList result;
    bool done = false;
};

// Called with `last` at 0 for a source, then once without one: positive at the end of the list,
// negative on failure. Both endings set `done`, and return before `info` is read.
void takeSource(pa_context *context, const pa_source_info *info, int last, void *data)
{
    auto *listing = static_cast<Listing *>(data);
    if (last < 0)
        listing->result.error = pa_strerror(pa_context_errno(context));
    if (last != 0) {
        listing->done = true;
        return;
    }
    listing->result.sources.push_back(
        {info->name, info->description ? info->description : info->name, info->monitor_of_sink != PA_INVALID_INDEX});
}

} // namespace

AudioSourceList listAudioSources()
{
    // Declared before the context so that it is freed after it: the context works through this
    // loop's API.
    const std::unique_ptr<pa_mainloop, decltype(&pa_mainloop_free)> loop(pa_mainloop_new(), pa_mainloop_free);
    const std::unique_ptr<pa_context, decltype(&pa_context_unref)> context(
        pa_context_new(pa_mainloop_get_api(loop.get()), "Velmora"), pa_context_unref);
    Listing listing;
    if (pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        listing.result.error = pa_strerror(pa_context_errno(context.get()));
        return listing.result;
    }
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    bool asked = false;
    while (!listing.done) {
        if (std::chrono::steady_clock::now() > deadline) {
            listing.result.error = pa_strerror(PA_ERR_TIMEOUT);
            break;
        }
        const pa_context_state_t state = pa_context_get_state(context.get());
        if (!PA_CONTEXT_IS_GOOD(state)) {
            listing.result.error = pa_strerror(pa_context_errno(context.get()));
            break;
        }
        // A query needs a ready context; `asked` keeps later turns from listing the sources twice.
        // The unref gives up only this handle, not the query.
        if (state == PA_CONTEXT_READY && !asked) {
            pa_operation_unref(pa_context_get_source_info_list(context.get(), takeSource, &listing));
            asked = true;
        }
        // A short wait, so that the deadline is looked at even when the server is silent.
        pa_mainloop_prepare(loop.get(), 100'000);
        pa_mainloop_poll(loop.get());
        pa_mainloop_dispatch(loop.get());
    }
    pa_context_disconnect(context.get());
    // Stable, so inputs and monitors each keep the server's order.
    std::stable_partition(listing.result.sources.begin(), listing.result.sources.end(),
                          [](const AudioSourceInfo &source) { return !source.monitor; });
    return listing.result;
}
