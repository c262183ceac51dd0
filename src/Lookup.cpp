// The lookup workflow: captcha, submission, result and retry steps, the lamps and the help.
#include "Main.h"

void TMainForm::bCropKaptchaClick() {}
void TMainForm::VerificaClick() {}
void TMainForm::Button8Click() {}
void TMainForm::NewButtonClick() {}
void TMainForm::Timer1Timer() {}
void TMainForm::Timer2Timer() {}
void TMainForm::Timer3Timer() {}
void TMainForm::HelpClick() {}
