// Placeholder until the good-till-cancel store lands.
#include "gtc/gtc_store.h"

int loadGTC() { return 0; }
int persistGTC() { return 0; }
