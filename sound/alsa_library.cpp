// The sound library, loaded at the first tone rather than as the program
// starts: binding its symbols took the dynamic loader longer than all the
// rest of the start-up's binding, and its pages were nearly a tenth of
// the program's memory, for a program that may never sound a tone. Each of
// its functions that the tones call is defined here under its own name and
// passes the call on to the library's, loaded at the first call. Without
// the library no sound output opens, and the tones go to the console's bell
// or stay silent, as without a sound card.

#include <cerrno>

#include <alsa/asoundlib.h>
#include <dlfcn.h>

namespace {

constexpr const char* library_name = "libasound.so.2";
constexpr int no_library = -ENOENT;

void* library() {
    static void* const handle = dlopen(library_name, RTLD_NOW | RTLD_GLOBAL);
    return handle;
}

// The library's function of that name; none without the library.
template <class Function>
Function* library_function(const char* name) {
    void* const handle = library();
    return handle == nullptr ? nullptr : reinterpret_cast<Function*>(dlsym(handle, name));
}

}  // namespace

extern "C" {

int snd_lib_error_set_handler(snd_lib_error_handler_t handler) {
    static auto* const real = library_function<decltype(snd_lib_error_set_handler)>("snd_lib_error_set_handler");
    return real ? real(handler) : no_library;
}

int snd_pcm_open(snd_pcm_t** pcm, const char* name, snd_pcm_stream_t stream, int mode) {
    static auto* const real = library_function<decltype(snd_pcm_open)>("snd_pcm_open");
    return real ? real(pcm, name, stream, mode) : no_library;
}

int snd_pcm_close(snd_pcm_t* pcm) {
    static auto* const real = library_function<decltype(snd_pcm_close)>("snd_pcm_close");
    return real ? real(pcm) : no_library;
}

int snd_pcm_drop(snd_pcm_t* pcm) {
    static auto* const real = library_function<decltype(snd_pcm_drop)>("snd_pcm_drop");
    return real ? real(pcm) : no_library;
}

int snd_pcm_drain(snd_pcm_t* pcm) {
    static auto* const real = library_function<decltype(snd_pcm_drain)>("snd_pcm_drain");
    return real ? real(pcm) : no_library;
}

int snd_pcm_nonblock(snd_pcm_t* pcm, int nonblock) {
    static auto* const real = library_function<decltype(snd_pcm_nonblock)>("snd_pcm_nonblock");
    return real ? real(pcm, nonblock) : no_library;
}

int snd_pcm_recover(snd_pcm_t* pcm, int err, int silent) {
    static auto* const real = library_function<decltype(snd_pcm_recover)>("snd_pcm_recover");
    return real ? real(pcm, err, silent) : no_library;
}

snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t* pcm, const void* buffer, snd_pcm_uframes_t size) {
    static auto* const real = library_function<decltype(snd_pcm_writei)>("snd_pcm_writei");
    return real ? real(pcm, buffer, size) : no_library;
}

int snd_pcm_set_params(snd_pcm_t* pcm, snd_pcm_format_t format, snd_pcm_access_t access, unsigned int channels,
                       unsigned int rate, int soft_resample, unsigned int latency) {
    static auto* const real = library_function<decltype(snd_pcm_set_params)>("snd_pcm_set_params");
    return real ? real(pcm, format, access, channels, rate, soft_resample, latency) : no_library;
}

int snd_pcm_get_params(snd_pcm_t* pcm, snd_pcm_uframes_t* buffer_size, snd_pcm_uframes_t* period_size) {
    static auto* const real = library_function<decltype(snd_pcm_get_params)>("snd_pcm_get_params");
    return real ? real(pcm, buffer_size, period_size) : no_library;
}

size_t snd_pcm_hw_params_sizeof(void) {
    static auto* const real = library_function<decltype(snd_pcm_hw_params_sizeof)>("snd_pcm_hw_params_sizeof");
    return real ? real() : 0;
}

int snd_pcm_hw_params_current(snd_pcm_t* pcm, snd_pcm_hw_params_t* params) {
    static auto* const real = library_function<decltype(snd_pcm_hw_params_current)>("snd_pcm_hw_params_current");
    return real ? real(pcm, params) : no_library;
}

int snd_pcm_hw_params_get_rate(const snd_pcm_hw_params_t* params, unsigned int* val, int* dir) {
    static auto* const real = library_function<decltype(snd_pcm_hw_params_get_rate)>("snd_pcm_hw_params_get_rate");
    return real ? real(params, val, dir) : no_library;
}

size_t snd_pcm_sw_params_sizeof(void) {
    static auto* const real = library_function<decltype(snd_pcm_sw_params_sizeof)>("snd_pcm_sw_params_sizeof");
    return real ? real() : 0;
}

int snd_pcm_sw_params_current(snd_pcm_t* pcm, snd_pcm_sw_params_t* params) {
    static auto* const real = library_function<decltype(snd_pcm_sw_params_current)>("snd_pcm_sw_params_current");
    return real ? real(pcm, params) : no_library;
}

int snd_pcm_sw_params_set_start_threshold(snd_pcm_t* pcm, snd_pcm_sw_params_t* params, snd_pcm_uframes_t val) {
    static auto* const real =
        library_function<decltype(snd_pcm_sw_params_set_start_threshold)>("snd_pcm_sw_params_set_start_threshold");
    return real ? real(pcm, params, val) : no_library;
}

int snd_pcm_sw_params(snd_pcm_t* pcm, snd_pcm_sw_params_t* params) {
    static auto* const real = library_function<decltype(snd_pcm_sw_params)>("snd_pcm_sw_params");
    return real ? real(pcm, params) : no_library;
}

}  // extern "C"
