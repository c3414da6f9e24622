/*
 * Hands the process's arguments to KeldoMain and returns its result as the exit status.
 */
#include "run/main_entry.h"

int main(int argc, char** argv) { return keldo::KeldoMain(argc, argv); }
