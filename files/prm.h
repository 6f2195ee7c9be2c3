// Save Parm and Load Parm: the 48-byte parameter file "Mand.prm".
#pragma once

void SaveP();
void LoadP();
