# Command table: the key-in words of the program's commands.
# One command a line: 0x<command number> <word> [<word>...]. Words compare
# without regard to case; what follows the words of the longest matching
# entry is the command's argument text. The host addresses every record to
# the task QOR132 with class 1.
0x01010000 qor readout ll
0x01020000 qor readout en
0x01030000 qor readout xyz
0x01040000 qor readout sll
0x01050000 qor readout sen
0x01060000 qor readout sxyz
0x01070000 qor readout geodesic
0x01080000 qor readout scale
0x01090000 qor readout pu
0x03010000 qor define primary
0x03020000 qor define secondary
0x03030000 qor define datum
0x03040000 qor define controlpoints
0x03050000 qor define workingunits
0x03060000 qor define paperunits
0x03070000 qor define displayformat
0x04010110 qor save primary
0x04020110 qor save secondary
0x04030220 qor save datum
0x04040330 qor save workingunits
0x04050300 qor save paperunits
0x04060000 qor save archive
0x05010110 qor recall primary
0x05020110 qor recall secondary
0x05030220 qor recall datum
0x05040330 qor recall workingunits
0x05050300 qor recall paperunits
0x05060000 qor recall archive
