// The direct download of the captcha picture.
#include "Main.h"

void TMainForm::BitBtn1Click() {}
