// Entry of the wenmap command.
#include "cli/wenmap.h"

int main(int argc, char** argv) { return wenmap::Main(argc, argv); }
