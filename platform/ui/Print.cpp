#include "ui/Print.h"

#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include <memory>

#include "l10n/Translate.h"
#include "own/Handle.h"
#include "ui/Closing.h"
#include "ui/Dispatch.h"

namespace ui {
namespace {

using SettingsPtr = own::Handle<GtkPrintSettings, g_object_unref>;
using OperationPtr = own::Handle<GtkPrintOperation, g_object_unref>;
using PageSetupPtr = own::Handle<GtkPageSetup, g_object_unref>;
using PaperSizePtr = own::Handle<GtkPaperSize, gtk_paper_size_free>;

SettingsPtr& Kept() {
  static SettingsPtr settings;
  return settings;
}

struct Running {
  OperationPtr operation;
  PrintJob job;
  std::function<void(const std::string&)> failed;
};

// The job running, from the dialog's opening until the toolkit is done with it.
std::unique_ptr<Running>& Current() {
  static std::unique_ptr<Running> running;
  return running;
}

void OnBeginPrint(GtkPrintOperation* operation, GtkPrintContext*, gpointer) {
  gtk_print_operation_set_n_pages(operation, 1);
}

void OnDrawPage(GtkPrintOperation*, GtkPrintContext* context, int, gpointer) {
  if (!Current()) return;
  Current()->job.draw(gtk_print_context_get_cairo_context(context),
                      gtk_print_context_get_width(context), gtk_print_context_get_height(context));
}

gboolean Release(gpointer data) {
  delete static_cast<Running*>(data);
  return G_SOURCE_REMOVE;
}

void Finish(GtkPrintOperation* operation, GtkPrintOperationResult result) {
  if (!Current() || Current()->operation.get() != operation) return;
  // The operation is still emitting: it goes once the signal has returned.
  Running* running = Current().release();
  g_idle_add(Release, running);
  if (result == GTK_PRINT_OPERATION_RESULT_APPLY)
    SetLastPrintSettings(gtk_print_operation_get_print_settings(operation));
  if (result != GTK_PRINT_OPERATION_RESULT_ERROR || Closing()) return;
  GError* error = nullptr;
  gtk_print_operation_get_error(operation, &error);
  const std::string message = error ? error->message : _("The page could not be printed.");
  if (error) g_error_free(error);
  Dispatch([failed = running->failed, message] { failed(message); });
}

void OnDone(GtkPrintOperation* operation, GtkPrintOperationResult result, gpointer) {
  Finish(operation, result);
}

}  // namespace

GtkPrintSettings* LastPrintSettings() { return Kept().get(); }

void SetLastPrintSettings(GtkPrintSettings* settings) {
  Kept().reset(settings ? gtk_print_settings_copy(settings) : nullptr);
}

bool Printing() { return static_cast<bool>(Current()); }

void Print(Gtk::Window& parent, PrintJob job, std::function<void(const std::string&)> failed) {
  if (Current() || Closing()) return;
  OperationPtr operation(gtk_print_operation_new());
  GtkPrintOperation* const op = operation.get();
  gtk_print_operation_set_job_name(op, job.name.c_str());
  // A4 unless the user picks another paper; the page is drawn in points over the whole sheet,
  // keeping margins of its own.
  PageSetupPtr setup(gtk_page_setup_new());
  PaperSizePtr a4(gtk_paper_size_new(GTK_PAPER_NAME_A4));
  gtk_page_setup_set_paper_size_and_default_margins(setup.get(), a4.get());
  gtk_print_operation_set_default_page_setup(op, setup.get());
  gtk_print_operation_set_use_full_page(op, TRUE);
  gtk_print_operation_set_unit(op, GTK_UNIT_POINTS);
  gtk_print_operation_set_n_pages(op, 1);
  // The dialog does not hold the program in a loop of its own: the window's steps go on.
  gtk_print_operation_set_allow_async(op, TRUE);
  if (Kept()) gtk_print_operation_set_print_settings(op, Kept().get());
  g_signal_connect(op, "begin-print", G_CALLBACK(OnBeginPrint), nullptr);
  g_signal_connect(op, "draw-page", G_CALLBACK(OnDrawPage), nullptr);
  g_signal_connect(op, "done", G_CALLBACK(OnDone), nullptr);
  Current().reset(new Running{std::move(operation), std::move(job), std::move(failed)});
  GError* error = nullptr;
  const GtkPrintOperationResult result =
      gtk_print_operation_run(op, GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG, parent.gobj(), &error);
  if (error) g_error_free(error);
  // Done at once, without its signal (a dialog that could not open, say).
  if (result != GTK_PRINT_OPERATION_RESULT_IN_PROGRESS) Finish(op, result);
}

}  // namespace ui
