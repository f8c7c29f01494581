// The construction commands whose steps are not built yet. Each fails its
// step, so that a history holding one replays up to it and stops there with
// the step's number; a re-fit leaves the payload as it is. A command moves
// out of this file into its own when it is built.
#include "garvel/history/ActionList.h"

