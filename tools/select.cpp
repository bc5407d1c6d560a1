// The package's program selection: offers to start the FIR design program
// again or to leave.
int main() { return 0; }
