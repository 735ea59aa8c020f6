#pragma once

/// How a run plays beyond one pass over its entries; all off is a plain run.
struct RunOptions {
    bool loop = false;    ///< the entries repeat until the run is stopped
    bool click = false;   ///< a percussion click on every beat
    bool countIn = false; ///< four beats of click before the first entry
};
