/*
 * Plays music through a worker thread that alone drives the sequencer and the track map. The
 * window thread's methods push a Request under the lock and wake the worker; Run takes requests in
 * order and hands all but ADD to Serve with the lock released. When no request arrives for pollMs,
 * Poll checks whether the track has ended and may start a random one. The worker reports back
 * through takenTicket, polls and ended, which AddTrack, WaitForPolls and the destructor wait for
 * on the changed condition.
 */
#include "core/OMusic.h"

#include "core/OLog.h"
#include "platform/PClock.h"
#include "platform/PFile.h"
#include "platform/PMixerDevice.h"
#include "platform/PMixerSequencer.h"
#include "platform/PRandom.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace {
enum class RequestKind { PLAY, STOP, RESUME, PAUSE, REMOVE, ADD };

struct Request {
    RequestKind kind = RequestKind::STOP;
    int id = 0;
    std::string file;
    uint64_t ticket = 0; // of an add request
};
}

// State held jointly by OMusic and its worker. The fields fall into two groups: those touched by
// both threads, which need the lock, and those touched by the worker alone, which do not.
struct OMusic::Shared {
    explicit Shared(std::shared_ptr<PSequencer> sequencer, int pollMs)
        : sequencer(std::move(sequencer)), pollMs(pollMs)
    {
    }

    void Run();
    void Serve(const Request& request);
    void ServePlay(int id);
    void Poll();
    std::optional<int> RandomTrack() const;

    std::shared_ptr<PSequencer> sequencer;
    const int pollMs;

    // Under lock.
    std::mutex lock;
    std::condition_variable wake;    // the worker: a request or quit
    std::condition_variable changed; // the window thread: a track taken, the worker ended
    std::deque<Request> requests;
    bool quit = false;
    bool ended = false;
    bool autoAdvance = true;
    uint64_t nextTicket = 1;
    // The ticket of the last add request stored; tickets rise in queue order, so earlier adds are
    // done too.
    uint64_t takenTicket = 0;
    uint64_t polls = 0; // looks at the sequencer made on a time-out

    // The worker's own.
    std::map<int, std::string> tracks;
    bool open = false;   // a track is loaded in the sequencer
    bool paused = false; // the worker paused it; the sequencer still says it plays
};

void OMusic::Shared::Run()
{
    // The generator belongs to the calling thread, so the worker has to seed its own.
    PSeedRandom(static_cast<unsigned>(PWallSeconds()));
    std::unique_lock<std::mutex> guard(lock);
    while (!quit) {
        // Returns false only when the time runs out with no request and no quit; a spurious
        // wake-up goes back to waiting. Each request served starts a new full wait, so steady
        // requests put the poll off.
        const bool asked = wake.wait_for(guard, std::chrono::milliseconds(pollMs),
                                         [this] { return quit || !requests.empty(); });
        // Quit comes before the queue: requests still waiting are dropped.
        if (quit) {
            break;
        }
        if (!asked) {
            // Released because Poll takes this non-recursive lock itself, and because sequencer
            // calls may be slow.
            guard.unlock();
            Poll();
            guard.lock();
            ++polls;
            changed.notify_all();
            continue;
        }
        Request request = std::move(requests.front());
        requests.pop_front();
        // Handled with the lock held, since takenTicket is shared; the track is stored before the
        // ticket is published, so a waiting AddTrack returns only once the track is in the map.
        if (request.kind == RequestKind::ADD) {
            tracks[request.id] = request.file;
            takenTicket = request.ticket;
            changed.notify_all();
            continue;
        }
        guard.unlock();
        Serve(request);
        guard.lock();
    }
    // Finish runs unlocked: the destructor's timed wait must retake the lock to return, so holding
    // it through a slow Finish would defeat the time limit.
    guard.unlock();
    sequencer->Finish();
    open = false;
    guard.lock();
    ended = true;
    changed.notify_all();
}

void OMusic::Shared::Serve(const Request& request)
{
    switch (request.kind) {
    case RequestKind::PLAY:
        ServePlay(request.id);
        break;
    case RequestKind::STOP:
        sequencer->Close();
        open = false;
        paused = false;
        break;
    case RequestKind::RESUME:
        if (open) {
            sequencer->Resume();
            paused = false;
        }
        break;
    case RequestKind::PAUSE:
        if (open) {
            sequencer->Pause();
            paused = true;
        }
        break;
    case RequestKind::REMOVE:
        // Only the map changes; a track already loaded in the sequencer plays on.
        if (request.id == ALL_TRACKS) {
            tracks.clear();
        } else {
            tracks.erase(request.id);
        }
        break;
    case RequestKind::ADD:
        break; // served under the lock by Run
    }
}

void OMusic::Shared::ServePlay(int id)
{
    // The old track is closed before the new one is looked up, so an unknown id or an empty map
    // leaves silence.
    sequencer->Close();
    open = false;
    paused = false;
    if (id == RANDOM_TRACK) {
        std::optional<int> chosen = RandomTrack();
        if (!chosen) {
            return;
        }
        id = *chosen;
    }
    auto found = tracks.find(id);
    if (found == tracks.end()) {
        return;
    }
    // Only a successful Open sets open, so after a failure Poll starts nothing until a later play
    // request succeeds.
    if (sequencer->Open(found->second)) {
        sequencer->Play();
        open = true;
    }
}

// Starts another track once the last one has ended on its own; a closed or
// paused sequencer is left alone.
void OMusic::Shared::Poll()
{
    if (!open || paused || sequencer->IsPlaying()) {
        return;
    }
    bool advance = false;
    {
        // Held just for the read, because ServePlay should not call the sequencer under the lock.
        std::lock_guard<std::mutex> guard(lock);
        advance = autoAdvance;
    }
    if (advance) {
        ServePlay(RANDOM_TRACK);
    }
}

std::optional<int> OMusic::Shared::RandomTrack() const
{
    if (tracks.empty()) {
        return std::nullopt;
    }
    auto entry = tracks.begin();
    // Picks by position, not id, so ids may have gaps: with tracks 2, 5 and 9, a draw of 7 gives 7
    // % 3 = 1 and so track 5. The track just ended can be picked again.
    std::advance(entry, PRandom() % static_cast<int>(tracks.size()));
    return entry->first;
}

OMusic::OMusic()
    : OMusic(PDefaultAudioDevice(), std::make_shared<PMixerSequencer>(PDefaultAudioDevice()))
{
}

OMusic::OMusic(PAudioSink& sink, std::shared_ptr<PSequencer> sequencer, int pollMs, int workerWaitMs)
    : sink(sink),
      synthesizer(OVolumeOut::KIND_MUSIC, sink),
      savedSynthesizerVolume(synthesizer.GetVolume()),
      workerWaitMs(workerWaitMs),
      shared(std::make_shared<Shared>(std::move(sequencer), pollMs))
{
    // The thread captures its own shared_ptr rather than this, so the state outlives the player if
    // the worker has to be detached.
    std::shared_ptr<Shared> state = shared;
    worker = std::thread([state] { state->Run(); });
}

OMusic::~OMusic()
{
    bool ended = false;
    {
        std::unique_lock<std::mutex> guard(shared->lock);
        shared->quit = true;
        shared->wake.notify_all();
        ended = shared->changed.wait_for(guard, std::chrono::milliseconds(workerWaitMs),
                                         [this] { return shared->ended; });
    }
    if (ended) {
        worker.join();
    } else {
        // It owns what it uses; it closes the sequencer when its call returns.
        g_Log.Error("OMusic::~OMusic: the music worker did not end within %d ms; left to finish alone",
                    workerWaitMs);
        // Destroying a thread that is still joinable would terminate the process, so it has to be
        // detached here.
        worker.detach();
        sink.Acquire(); // the device stays open for it
    }
    synthesizer.SetVolume(savedSynthesizerVolume);
}

void OMusic::Play(int id)
{
    {
        std::lock_guard<std::mutex> guard(shared->lock);
        Request request;
        request.kind = RequestKind::PLAY;
        request.id = id;
        shared->requests.push_back(std::move(request));
    }
    shared->wake.notify_all();
    // These flags record what was asked, not what sounds: they change at once, before the worker
    // has served the request or found the track.
    paused = false;
    playing = true;
}

void OMusic::Stop()
{
    playing = false;
    // Stopped is playing false with paused true; Pause and Resume both test playing, so they do
    // nothing until the next Play.
    paused = true;
    {
        std::lock_guard<std::mutex> guard(shared->lock);
        shared->requests.push_back(Request{RequestKind::STOP, 0, {}, 0});
    }
    shared->wake.notify_all();
}

void OMusic::Pause()
{
    if (!playing || paused) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(shared->lock);
        shared->requests.push_back(Request{RequestKind::PAUSE, 0, {}, 0});
    }
    shared->wake.notify_all();
    paused = true;
}

void OMusic::Resume()
{
    if (!playing) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(shared->lock);
        shared->requests.push_back(Request{RequestKind::RESUME, 0, {}, 0});
    }
    shared->wake.notify_all();
    paused = false;
}

bool OMusic::AddTrack(int id, const std::string& path)
{
    // Opened only to find out early that it is readable; the sequencer opens the path itself when
    // the track is played.
    FILE* file = POpenFile(path, "rb", PPathOrigin::USER);
    if (file == nullptr) {
        g_Log.Error("OMusic::AddTrack: cannot open %s", path.c_str());
        return false;
    }
    std::fclose(file);
    std::unique_lock<std::mutex> guard(shared->lock);
    const uint64_t ticket = shared->nextTicket++;
    shared->requests.push_back(Request{RequestKind::ADD, id, path, ticket});
    shared->wake.notify_all();
    // Waiting releases the lock, which lets the worker take the request. After a time-out the
    // request stays queued, so the track may still be added later.
    const bool taken = shared->changed.wait_for(guard, std::chrono::milliseconds(workerWaitMs),
                                                [&] { return shared->takenTicket >= ticket; });
    if (!taken) {
        g_Log.Error("OMusic::AddTrack: the music worker has not taken track %d (%s) within %d ms", id,
                    path.c_str(), workerWaitMs);
    }
    return taken;
}

bool OMusic::WaitForPolls(int count, int timeoutMs)
{
    std::unique_lock<std::mutex> guard(shared->lock);
    // Counted from now: with 5 polls made and count 2, it waits for the seventh.
    const uint64_t wanted = shared->polls + static_cast<uint64_t>(count);
    return shared->changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                    [&] { return shared->polls >= wanted; });
}

void OMusic::RemoveTrack(int id)
{
    {
        std::lock_guard<std::mutex> guard(shared->lock);
        shared->requests.push_back(Request{RequestKind::REMOVE, id, {}, 0});
    }
    shared->wake.notify_all();
}

void OMusic::SetVolume(int value)
{
    volume = value;
    synthesizer.SetVolume(value);
}

namespace {
std::string Lower(std::string text)
{
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsMidiName(const std::string& name)
{
    const std::string lower = Lower(name);
    // The size test keeps size() - 4 from wrapping round on shorter names.
    return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".mid") == 0;
}
}

void GLoadMusicList()
{
    if (g_Music == nullptr) {
        return;
    }
    // Neither call waits, but both requests are queued ahead of the adds below, so the old tracks
    // are gone before the new ones arrive.
    g_Music->Stop();
    g_Music->RemoveTrack(OMusic::ALL_TRACKS);

    std::vector<std::string> names;
    for (const std::string& name : PListFolder("sounds")) {
        if (IsMidiName(name)) {
            names.push_back(name);
        }
    }
    // Sorted without regard to case, so "b.mid" and "A.mid" become tracks 1 and 0; names differing
    // only in case keep their listed order.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    int track = 0;
    for (const std::string& name : names) {
        // A refused file has been logged or is unreadable; it still uses up its number.
        static_cast<void>(g_Music->AddTrack(track++, PAbsolutePath("sounds/" + name)));
    }
}
