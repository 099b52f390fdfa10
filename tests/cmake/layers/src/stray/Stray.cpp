// A free function with an empty body; calling it changes nothing.
void Stray() {}
