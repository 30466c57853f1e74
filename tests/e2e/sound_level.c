/* The loudness of a stretch of a sound file: sound_level FILE FROM TO (seconds; a negative time
   counts from the end) prints the loudest sample and the RMS as fractions of full scale, then the
   file's length in seconds. */
#include <math.h>
#include <sndfile.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    SF_INFO info = {0};
    SNDFILE* f = argc == 4 ? sf_open(argv[1], SFM_READ, &info) : NULL;
    if (!f) return 1;
    double seconds = (double)info.frames / info.samplerate, from = atof(argv[2]), to = atof(argv[3]);
    if (from < 0) from += seconds;
    if (to < 0) to += seconds;
    sf_count_t first = (sf_count_t)(from * info.samplerate), last = (sf_count_t)(to * info.samplerate);
    if (first < 0 || last > info.frames || first >= last) return 2;
    float* frames = malloc(sizeof(float) * info.channels * (last - first));
    sf_seek(f, first, SEEK_SET);
    sf_count_t n = sf_readf_float(f, frames, last - first) * info.channels;
    double peak = 0, sum = 0;
    for (sf_count_t i = 0; i < n; ++i) {
        peak = fmax(peak, fabs(frames[i]));
        sum += (double)frames[i] * frames[i];
    }
    printf("%.6f %.6f %.2f\n", peak, n ? sqrt(sum / n) : 0.0, seconds);
    free(frames);
    sf_close(f);
    return 0;
}
