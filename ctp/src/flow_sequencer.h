// The private flow checked as a sequenced session: every notice of the flow
// carries its number, and the client gives the spi each number once and in
// order. The front brackets each replay (after a login, or after a
// resubscription) with a start mark, whose number the replay continues
// after, and an end mark with the front's last number.
//
// - A number already given is a duplicate: dropped without a word (a
//   resubscription replays what came live meanwhile).
// - A number past the next expected one is a gap: one line on standard
//   error, and the client asks the front for the flow again after the last
//   number given; until that replay has ended, nothing past the gap is given.
// - A login's replay that starts before the point the client resumed from
//   means the point is ahead of the front (a front that started its day
//   afresh): one line, and the front's day is given from where it starts.
// Not thread-safe: the client thread alone uses it.
#ifndef NUVTRADE_CTP_FLOW_SEQUENCER_H
#define NUVTRADE_CTP_FLOW_SEQUENCER_H

#include <string>

namespace nuvtrade {

class FlowSequencer {
public:
    enum class Verdict { Give, Drop };
    struct Outcome {
        Verdict verdict = Verdict::Give;
        // Set when the flow must be asked for again after `resubscribeAfter`.
        bool resubscribe = false;
        int resubscribeAfter = 0;
        // A line to say on standard error, or empty.
        std::string line;
        // At a replay's end: the flow is whole up to the front's last number
        // (every replay asked for has ended and no gap is open).
        bool whole = false;
    };

    // A login was accepted that asked to resume after `resumedFrom` (RESUME
    // on the same trading day; 0 for RESTART, QUICK or a new day): its
    // replay follows.
    void loggedIn(int resumedFrom);
    Outcome replayStarts(int after);
    // The end of a replay. A front whose last number is past the last one
    // given left a gap at the end of the replay: asked for again as any gap.
    Outcome replayEnds(int frontLast);
    Outcome notice(int sequence);
    // The number of the last notice given.
    int last() const { return last_; }
    // A replay is under way or owed: the flow is not whole yet.
    bool catchingUp() const { return replaysOwed_ > 0 || gapOpen_; }

private:
    Outcome gapAt(int sequence);

    int last_ = 0;
    int resumedFrom_ = 0;
    // The next start mark is a login's. Until it comes the numbers are taken
    // as they are: a front that marks no replay is not checked.
    bool loginReplay_ = false;
    int replaysOwed_ = 0;   // asked for by a login or a resubscription, not ended yet
    bool gapOpen_ = false;  // a resubscription for a gap is owed
};

}  // namespace nuvtrade

#endif
