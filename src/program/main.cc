/*
 * Hands the arguments to KeldoMain with its default configuration file and returns its exit
 * status.
 */
#include "program/keldo_main.h"

int main(int argc, char** argv) { return keldo::KeldoMain(argc, argv); }
