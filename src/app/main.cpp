#include "app/Start.h"

int main(int argc, char** argv) { return UruchomProgram(argc, argv); }
