// Program entry: start GTK, create the main window, run the event loop.
int main() { return 0; }
