#include "app/App.h"

int main(int argc, char** argv) { return dressup::RunApp(argc, argv); }
