/*
 * Keeps one list of libdbus function names and turns it into a table of typed function pointers,
 * which stands in for linking against the library. The list is expanded twice: here to declare the
 * pointers, and in LoadOnce() to fill each one through dlsym. Load() must come first; the table it
 * returns is then passed by reference to the connection code, which makes its libdbus calls
 * through it.
 */
#pragma once
// libdbus-1, loaded when it is first needed rather than linked: a program
// that never meets an assistive technology never maps it.  Only the bus
// thread calls through the table.

#include <dbus/dbus.h>

#include <string>

namespace atspi {

// A default-made table holds null pointers. Load() hands one out only after every entry has been
// resolved, so its callers need no null check for each function.
struct DBusLibrary {
// To call another libdbus function, add its exact exported name here: the same text becomes the
// member's name and the string given to dlsym. Each entry is also a requirement, since a single
// one the installed library lacks makes Load() return null.
#define ATSPI_DBUS_FUNCTIONS(X)                    \
    X(dbus_error_init)                             \
    X(dbus_error_free)                             \
    X(dbus_free)                                   \
    X(dbus_threads_init_default)                   \
    X(dbus_bus_get_private)                        \
    X(dbus_connection_open_private)                \
    X(dbus_bus_register)                           \
    X(dbus_bus_get_unique_name)                    \
    X(dbus_bus_add_match)                          \
    X(dbus_connection_set_exit_on_disconnect)      \
    X(dbus_connection_set_max_message_size)        \
    X(dbus_connection_set_max_received_size)       \
    X(dbus_connection_close)                       \
    X(dbus_connection_unref)                       \
    X(dbus_connection_get_unix_fd)                 \
    X(dbus_connection_get_is_connected)            \
    X(dbus_connection_read_write)                  \
    X(dbus_connection_pop_message)                 \
    X(dbus_connection_has_messages_to_send)        \
    X(dbus_connection_get_outgoing_size)           \
    X(dbus_connection_send)                        \
    X(dbus_connection_send_with_reply_and_block)   \
    X(dbus_connection_flush)                       \
    X(dbus_message_new)                            \
    X(dbus_message_new_method_call)                \
    X(dbus_message_new_signal)                     \
    X(dbus_message_unref)                          \
    X(dbus_message_get_type)                       \
    X(dbus_message_get_path)                       \
    X(dbus_message_get_interface)                  \
    X(dbus_message_get_member)                     \
    X(dbus_message_get_sender)                     \
    X(dbus_message_get_signature)                  \
    X(dbus_message_get_serial)                     \
    X(dbus_message_get_reply_serial)               \
    X(dbus_message_get_destination)                \
    X(dbus_message_get_no_reply)                   \
    X(dbus_message_get_error_name)                 \
    X(dbus_message_set_reply_serial)               \
    X(dbus_message_set_destination)                \
    X(dbus_message_set_error_name)                 \
    X(dbus_message_set_no_reply)                   \
    X(dbus_message_set_auto_start)                 \
    X(dbus_message_is_signal)                      \
    X(dbus_message_iter_init)                      \
    X(dbus_message_iter_init_append)               \
    X(dbus_message_iter_get_arg_type)              \
    X(dbus_message_iter_get_basic)                 \
    X(dbus_message_iter_recurse)                   \
    X(dbus_message_iter_next)                      \
    X(dbus_message_iter_get_signature)             \
    X(dbus_message_iter_open_container)            \
    X(dbus_message_iter_close_container)           \
    X(dbus_message_iter_abandon_container_if_open) \
    X(dbus_message_iter_append_basic)

// The type comes from the declaration in dbus.h, so dbus_free becomes a void (*)(void*) member
// named dbus_free. The :: picks the global function rather than the member of the same name, and
// decltype does not evaluate it, so no link-time reference arises.
#define ATSPI_DBUS_POINTER(name) decltype(&::name) name = nullptr;
    ATSPI_DBUS_FUNCTIONS(ATSPI_DBUS_POINTER)
#undef ATSPI_DBUS_POINTER

    // Loads the library once per process (it stays loaded); null with the
    // reason in `error` when it or one of its functions is missing.
    static const DBusLibrary* Load(std::string& error);
};

}  // namespace atspi
