// A window that offers the files named on its command line as a drag source,
// so end-to-end tests can drag files onto the editor as a file manager would.

#include <gtk/gtk.h>

int main(int argc, char** argv) {
  gtk_init();
  GSList* files = nullptr;
  for (int i = argc - 1; i >= 1; --i) files = g_slist_prepend(files, g_file_new_for_path(argv[i]));
  GdkFileList* list = gdk_file_list_new_from_list(files);
  g_slist_free_full(files, g_object_unref);

  GtkWidget* window = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(window), "qorvex-drag-source");
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
  GtkWidget* area = gtk_label_new("drag me");
  gtk_window_set_child(GTK_WINDOW(window), area);

  GtkDragSource* source = gtk_drag_source_new();
  GdkContentProvider* content = gdk_content_provider_new_typed(GDK_TYPE_FILE_LIST, list);
  gtk_drag_source_set_content(source, content);
  gtk_drag_source_set_actions(source, GDK_ACTION_COPY);
  g_object_unref(content);
  gtk_widget_add_controller(area, GTK_EVENT_CONTROLLER(source));

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_signal_connect_swapped(window, "close-request", G_CALLBACK(g_main_loop_quit), loop);
  gtk_window_present(GTK_WINDOW(window));
  g_main_loop_run(loop);
  return 0;
}
