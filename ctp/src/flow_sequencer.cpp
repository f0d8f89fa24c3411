#include "flow_sequencer.h"

namespace nuvtrade {

void FlowSequencer::loggedIn(int resumedFrom) {
    resumedFrom_ = resumedFrom;
    loginReplay_ = true;
    // A login's replay replaces whatever an earlier session still owed.
    replaysOwed_ = 1;
    gapOpen_ = false;
}

FlowSequencer::Outcome FlowSequencer::replayStarts(int after) {
    Outcome outcome;
    if (!loginReplay_) {
        // A resubscription's replay: what was given stays given.
        return outcome;
    }
    loginReplay_ = false;
    if (resumedFrom_ > after && after == 0)
        outcome.line = "private flow: the resume point " + std::to_string(resumedFrom_) +
                       " is ahead of the front's flow; replaying the front's day from its start";
    else if (resumedFrom_ > after)
        outcome.line = "private flow: the resume point " + std::to_string(resumedFrom_) +
                       " is ahead of the front's flow; replaying after " + std::to_string(after);
    last_ = after;
    return outcome;
}

FlowSequencer::Outcome FlowSequencer::replayEnds(int frontLast) {
    // Replays end in the order they were asked for: the last one owed
    // brings what a gap lacked.
    if (replaysOwed_ > 0 && --replaysOwed_ == 0) gapOpen_ = false;
    if (loginReplay_ || frontLast <= last_) {
        Outcome outcome;
        outcome.whole = !catchingUp();
        return outcome;
    }
    return gapAt(frontLast);
}

FlowSequencer::Outcome FlowSequencer::gapAt(int sequence) {
    Outcome outcome;
    outcome.verdict = Verdict::Drop;
    if (gapOpen_) return outcome;  // already asked for: the replay brings it
    gapOpen_ = true;
    ++replaysOwed_;
    outcome.resubscribe = true;
    outcome.resubscribeAfter = last_;
    outcome.line = "private flow: gap after notice " + std::to_string(last_) + " (the front is at " +
                   std::to_string(sequence) + "); asking for the flow again after " + std::to_string(last_);
    return outcome;
}

FlowSequencer::Outcome FlowSequencer::notice(int sequence) {
    Outcome outcome;
    if (loginReplay_) {
        last_ = sequence;
        return outcome;
    }
    if (sequence <= last_) {
        outcome.verdict = Verdict::Drop;
        return outcome;
    }
    if (sequence == last_ + 1) {
        last_ = sequence;
        return outcome;
    }
    return gapAt(sequence);
}

}  // namespace nuvtrade
