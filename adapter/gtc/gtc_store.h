// The good-till-cancel store: config/GTC_China.dat below the working directory.
#ifndef NUVTRADE_GTC_GTC_STORE_H
#define NUVTRADE_GTC_GTC_STORE_H

// Loads every stored line into gXRefMap. A missing file loads nothing. Always 0.
int loadGTC();

// Writes every registry record that is not a day order back to the file,
// replacing it atomically. Always 0.
int persistGTC();

#endif
