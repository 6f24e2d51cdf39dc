// Subsystem library; filled in as the subsystem is built.
namespace velmora_print_lib {}
