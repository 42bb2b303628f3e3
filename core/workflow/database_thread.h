#pragma once
// "Target" and "ETTIFN" run on a database thread of their own, so that the
// front end's thread stays free to paint and answer however long a single
// call of the driver takes (a select worked through before its first row,
// dropping a large table, a commit). Every ODBC call of such a run is made
// on that one thread, from connecting to disconnecting: the Access driver
// wants a connection connected, used and disconnected on one thread, and a
// statement never used by two.
//
// The run tells its presenter through a relay: what needs the front end (a
// message, the viewer) is carried out on the front end's thread while the
// database thread waits; a step and its count are noted, and the front
// end's thread tells the latest of them many times a second, which is when
// a window paints and answers Esc or Cancel.

#include <chrono>
#include <functional>

#include "workflow/presenter.h"

namespace workflow {

inline constexpr std::chrono::milliseconds kStepToldEvery{20};

// Runs `steps` on a new thread with a relay of `front`, and carries out on
// this thread what they tell it until they have returned. What `steps`
// throws is thrown here.
void onDatabaseThread(Presenter& front, const std::function<void(Presenter& relay)>& steps);

}  // namespace workflow
