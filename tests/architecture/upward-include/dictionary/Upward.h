// A dictionary header that reaches up into the search driver: the include
// check must refuse it.
#include "search/SearchDriver.h"
