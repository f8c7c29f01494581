// SISL reports errors through s6err, which prints them. The archive's own
// copy is not position-independent, so it cannot go into a shared library;
// this one replaces it and stays silent: every caller checks the status SISL
// returns instead.
extern "C" void s6err(char*, int, int)
{
}
