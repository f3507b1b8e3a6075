#include "app/app.h"

int main(int argc, char** argv) { return survexa::runApp(argc, argv); }
