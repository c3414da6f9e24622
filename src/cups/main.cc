/*
 * Hands the process's arguments to FilterMain, whose result is the exit status.
 */
#include "cups/filter.h"

int main(int argc, char** argv) { return keldo::FilterMain(argc, argv); }
