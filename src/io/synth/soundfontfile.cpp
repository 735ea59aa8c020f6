/*
 * Loads a SoundFont into a FluidSynth synthesizer through file callbacks that can break off
 * midway. loadSoundFont() marks the path with a prefix, which openSoundFont() strips, and lends
 * the caller's flag to readSoundFont() through a thread-local pointer. Once loaded, the banks are
 * shifted by a fixed offset, which soundFontBank() and pointChannelsAtBanks() count on.
 */
#include "io/synth/soundfontfile.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// Far above the 129 banks of a General MIDI SoundFont.
constexpr int bankOffset = 1000;
constexpr int percussionBank = 128;

// The read callback gets only a buffer, a count and the file, so the flag reaches it here; while
// this is null, reads cannot be abandoned.
thread_local const std::atomic<bool> *abandonLoadOnThisThread = nullptr;
constexpr fluid_long_long_t readPiece = 1 << 20;
// The path carries a prefix that FluidSynth's own loader cannot open: when
// ours gives up, FluidSynth would otherwise try its own and read it all.
constexpr std::string_view abandonablePrefix = "abandonable:";

void *openSoundFont(const char *path)
{
    const std::string_view name = path;
    if (name.substr(0, abandonablePrefix.size()) != abandonablePrefix)
        return nullptr;
    return std::fopen(path + abandonablePrefix.size(), "rb");
}

int readSoundFont(void *buffer, fluid_long_long_t count, void *file)
{
    auto *bytes = static_cast<char *>(buffer);
    // The flag is checked before each piece: a read of 2.5 MiB checks it three times. A short read
    // fails the whole.
    while (count > 0) {
        if (abandonLoadOnThisThread && *abandonLoadOnThisThread)
            return FLUID_FAILED;
        const auto piece = std::min(count, readPiece);
        if (std::fread(bytes, 1, std::size_t(piece), static_cast<std::FILE *>(file)) != std::size_t(piece))
            return FLUID_FAILED;
        bytes += piece;
        count -= piece;
    }
    return FLUID_OK;
}

int seekSoundFont(void *file, fluid_long_long_t offset, int origin)
{
    return fseeko(static_cast<std::FILE *>(file), off_t(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
}

fluid_long_long_t tellSoundFont(void *file)
{
    return ftello(static_cast<std::FILE *>(file));
}

int closeSoundFont(void *file)
{
    return std::fclose(static_cast<std::FILE *>(file)) == 0 ? FLUID_OK : FLUID_FAILED;
}

} // namespace

int loadSoundFont(fluid_synth_t *synth, fluid_settings_t *settings, const std::string &path,
                  const std::atomic<bool> &abandon)
{
    fluid_sfloader_t *loader = new_fluid_defsfloader(settings);
    fluid_sfloader_set_callbacks(loader, openSoundFont, readSoundFont, seekSoundFont, tellSoundFont, closeSoundFont);
    fluid_synth_add_sfloader(synth, loader);
    abandonLoadOnThisThread = &abandon;
    const std::string name = std::string(abandonablePrefix) + path;
    const int id = fluid_synth_sfload(synth, name.c_str(), 0);
    // The flag belongs to the caller, so the pointer must not outlive this call.
    abandonLoadOnThisThread = nullptr;
    if (id == FLUID_FAILED)
        return -1;
    // Bank 0 is now reached as 1000, bank 128 as 1128.
    fluid_synth_set_bank_offset(synth, id, bankOffset);
    return id;
}

int soundFontBank(int channel)
{
    return bankOffset + (channel == percussionChannel ? percussionBank : 0);
}

void pointChannelsAtBanks(fluid_synth_t *synth)
{
    // A drum channel looks in bank 128 itself, whatever its bank.
    fluid_synth_set_channel_type(synth, percussionChannel, CHANNEL_TYPE_MELODIC);
    // This sets only the bank; the preset follows with the next Program Change.
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_bank_select(synth, channel, soundFontBank(channel));
}
