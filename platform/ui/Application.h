// The application as a whole: its title and the default handler of errors escaping handlers.
#pragma once

#include <exception>
#include <string>

namespace ui {

// Starts the toolkit before any window exists. Its own option parsing stays out: the program's
// arguments are the program's, whatever they are.
void InitToolkit();

void SetTitle(const std::string& title);
const std::string& Title();

// Shows the error's message in an error box captioned with the title; the program goes on.
void ShowException(std::exception_ptr error);

}  // namespace ui
