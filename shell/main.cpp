/*  qor: the program's process entry. The host starts it with the key of the
 *  link in MSGKEY; the command line is not used.
 */
#include "shell/shell.h"

int main() { QORmain(); }
