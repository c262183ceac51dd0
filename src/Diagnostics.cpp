// The hidden diagnostic commands.
#include "Main.h"

void ShowFindDialog(dom::Browser&) {}
void TMainForm::Button1Click() {}
void TMainForm::Button2Click() {}
void TMainForm::Button3Click() {}
void TMainForm::Button4Click() {}
void TMainForm::Button6Click() {}
