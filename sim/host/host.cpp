// The host's life: the plug-in's load, frames and unload, the keyboard
// messages, and the answers to natives as a session sets them. The script
// hook's functions, which the plug-in calls, are in sim/imports/.
//
// Everything runs on one thread. The script runs on its own stack and comes
// back to the host at each scriptWait.
#include "sim/host/host.h"

#include "sim/host/host_state.h"
#include "sim/model/model.h"
#include "sim/platform/fiber.h"
#include "sim/platform/guard.h"
#include "sim/platform/loader.h"
#include "sim/trace/codec.h"
#include "sim/trace/trace.h"
#include "src/host/platform.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace sim {

[[gnu::tls_model("initial-exec")]] constinit thread_local bool nativesTaken = false;

namespace {

constexpr DWORD DLL_PROCESS_DETACH_REASON = 0;
constexpr DWORD DLL_PROCESS_ATTACH_REASON = 1;

// Every call into the plug-in goes through here, under the watchdog.
template <typename Call>
void callPlugin(const char* activity, Call call) {
    Host& h = host();
    h.activity = activity;
    nativesTaken = activity == RUNNING_SCRIPT;
    guard::arm(WATCHDOG_SECONDS);
    call();
    guard::disarm();
    h.activity = IDLE;
    nativesTaken = true;
}

void resumeScript() {
    Host& h = host();
    callPlugin(RUNNING_SCRIPT, [] { fiber::resume(); });
    if (h.script == nullptr) {
        fiber::destroy();
    }
}

void startScript() {
    Host& h = host();
    fiber::create(h.script);
    h.scriptStarted = true;
    resumeScript();
}

}  // namespace

std::string reset() {
    Host& h = host();
    const bool wasLoaded = h.library != nullptr;
    const std::string path = h.libraryPath;
    std::string error = wasLoaded ? unload() : std::string();

    h.clock = START_CLOCK;
    h.frame = 0;
    beginTraceFrame(h.frame);
    takeTrace();
    h.answers.clear();
    h.script = nullptr;
    h.scriptStarted = false;
    fiber::destroy();
    h.handlers.clear();
    model::reset();

    if (wasLoaded && error.empty()) error = load(path);
    return error;
}

void runFrames(std::uint32_t count) {
    Host& h = host();
    for (std::uint32_t run = 0; run < count; ++run) {
        ++h.frame;
        beginTraceFrame(h.frame);
        if (h.script != nullptr) {
            if (h.scriptStarted) {
                resumeScript();
            } else {
                startScript();
            }
        }
        if (h.frameHook) h.frameHook(frameLines(), h.clock);
        h.answers.dropPulses();
    }
}

void deliverKey(const KeyMessage& message) {
    const std::vector<KeyboardHandler> handlers = host().handlers;
    for (KeyboardHandler handler : handlers) {
        callPlugin("in the keyboard handler", [&] {
            handler(message.key, message.repeats, message.scanCode, message.isExtended,
                    message.isWithAlt, message.wasDownBefore, message.isUpNow);
        });
    }
}

void setAnswer(const ParsedSession& session, const Answer& answer, bool pulse) {
    host().answers.set(session, answer, pulse);
}

std::optional<std::uint32_t> answeredBits(std::uint64_t hash,
                                          std::span<const std::uint64_t> arguments) {
    const Answer* answer =
        findAnswer(host(), codec::nativeRow(hash), {arguments.begin(), arguments.end()});
    if (answer == nullptr) return std::nullopt;
    std::uint64_t area[RESULT_SLOTS] = {};
    writeResult(*answer, area);
    return static_cast<std::uint32_t>(area[0]);
}

std::uint32_t tickClock() { return host().clock; }
void setTickClock(std::uint32_t time) { host().clock = time; }
std::uint64_t currentFrame() { return host().frame; }
const char* currentActivity() { return host().activity; }

std::string load(const std::string& path) {
    Host& h = host();
    if (h.library != nullptr) return "a plug-in is loaded already: " + h.libraryPath;
    std::string error;
    void* library = nullptr;
    callPlugin("loading the plug-in", [&] { library = loader::open(path, error); });
    if (library == nullptr) return error;
    DllEntry entry = nullptr;
    if (!loader::PLATFORM_CALLS_ENTRY) {
        entry = reinterpret_cast<DllEntry>(loader::symbol(library, "DllMain"));
        if (entry == nullptr) {
            loader::close(library, path);
            return path + " has no DllMain";
        }
    }
    h.library = library;
    h.libraryPath = path;
    h.entry = entry;
    if (entry != nullptr) {
        BOOL attached = 1;
        callPlugin("in DllMain (process attach)", [&] {
            attached = entry(static_cast<HINSTANCE>(library), DLL_PROCESS_ATTACH_REASON, nullptr);
        });
        // As Windows's loader does: the detach at once, and no library.
        if (!attached) {
            unload();
            return loader::attachRefused(path);
        }
    }
    if (h.script != nullptr) startScript();
    return {};
}

std::string unload() {
    Host& h = host();
    if (h.library == nullptr) return "no plug-in is loaded";
    if (h.entry != nullptr) {
        callPlugin("in DllMain (process detach)", [&] {
            h.entry(static_cast<HINSTANCE>(h.library), DLL_PROCESS_DETACH_REASON, nullptr);
        });
    }
    // Whatever the plug-in left registered points into the library.
    h.script = nullptr;
    h.scriptStarted = false;
    fiber::destroy();
    h.handlers.clear();
    std::string error;
    callPlugin("freeing the plug-in", [&] { error = loader::close(h.library, h.libraryPath); });
    h.library = nullptr;
    h.entry = nullptr;
    return error;
}

std::string reload() {
    const std::string path = host().libraryPath;
    std::string error = unload();
    return error.empty() ? load(path) : error;
}

bool isLoaded() { return host().library != nullptr; }

std::string defaultPluginPath() { return loader::executableFolder() + loader::pluginFileName(); }

void installGuards() { guard::install(); }

void setFrameHook(FrameHook hook) {
    Host& h = host();
    h.frameHook = std::move(hook);
    keepFrameLines(static_cast<bool>(h.frameHook));
}

void setSnapshots(const std::string& directory, SnapshotHook draw) {
    Host& h = host();
    h.snapshotDirectory = directory;
    h.drawSnapshot = std::move(draw);
}

std::string takeSnapshot(std::string_view fileName) {
    const Host& h = host();
    if (h.snapshotDirectory.empty() || !h.drawSnapshot) return {};
    const std::string path = h.snapshotDirectory + "/" + std::string(fileName);
    const std::string error = isTraceOrRecording(path)
                                  ? "it is the file the trace or the recording goes to"
                                  : h.drawSnapshot(path, h.clock);
    if (error.empty()) return {};
    return "cannot draw the snapshot " + codec::shownWord(fileName, "'") + " in " +
           codec::shownWord(h.snapshotDirectory, "'") + ": " + error;
}

}  // namespace sim
