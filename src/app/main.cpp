/*
 * Passes the command line to the launcher, whose result becomes the exit status.
 */
#include "app/Launcher.h"

int main(int argc, char** argv) { return app::Launcher::run(argc, argv); }
