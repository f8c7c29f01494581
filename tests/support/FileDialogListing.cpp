/*
 * Reads the names a GTK file chooser shows by walking its widget tree for tree views, finding in
 * each view's model the column that holds a GFile, and taking each row's base name. Names from
 * every such view go into one sorted array, duplicates kept.
 */
#include "tests/support/FileDialogListing.h"

#include <wx/filedlg.h>

#include <gio/gio.h>
#include <gtk/gtk.h>

namespace {
// The tree views under the widget, the chooser's own inner ones too.
void CollectTreeViews(GtkWidget* widget, gpointer data)
{
    if (GTK_IS_TREE_VIEW(widget))
        static_cast<GSList**>(data)[0] = g_slist_prepend(static_cast<GSList**>(data)[0], widget);
    // Unlike foreach, forall also visits a container's internal children, which is how the
    // chooser's inner views are reached.
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectTreeViews, data);
}

// The column of the model that holds each row's file; -1 when none does.
int FileColumn(GtkTreeModel* model)
{
    for (int c = 0; c < gtk_tree_model_get_n_columns(model); ++c)
        if (g_type_is_a(gtk_tree_model_get_column_type(model, c), G_TYPE_FILE))
            return c;
    return -1;
}
} // namespace

wxArrayString FileDialogListing(wxFileDialog* dialog)
{
    wxArrayString names;
    GSList* views = nullptr;
    // The list holds borrowed widgets; freeing it below frees only its cells.
    CollectTreeViews(static_cast<GtkWidget*>(dialog->GetHandle()), &views);
    for (GSList* v = views; v; v = v->next)
    {
        GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(v->data));
        const int column = model ? FileColumn(model) : -1;
        GtkTreeIter row;
        if (column < 0 || !gtk_tree_model_get_iter_first(model, &row))
            continue;
        do
        {
            GFile* file = nullptr;
            // An object cell comes back with a reference of its own, dropped below; an empty cell
            // is skipped, and continue in a do-while still reaches the condition, so the walk goes
            // on.
            gtk_tree_model_get(model, &row, column, &file, -1);
            if (!file)
                continue;
            char* name = g_file_get_basename(file);
            names.Add(wxString::FromUTF8(name));
            g_free(name);
            g_object_unref(file);
        } while (gtk_tree_model_iter_next(model, &row));
    }
    g_slist_free(views);
    names.Sort();
    return names;
}
