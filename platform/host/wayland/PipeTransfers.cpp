#include "platform/host/wayland/PipeTransfers.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace platform::wayland {

std::unique_ptr<PipeTransfers> PipeTransfers::Create(std::function<void()> wake) {
    int control[2];
    if (pipe2(control, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    try {
        return std::unique_ptr<PipeTransfers>(new PipeTransfers(std::move(wake), control));
    } catch (const std::system_error&) {
        close(control[0]);
        close(control[1]);
        return nullptr;
    }
}

PipeTransfers::PipeTransfers(std::function<void()> wake, int control[2])
    : wake_(std::move(wake)), control_{control[0], control[1]}, thread_([this] { Run(); }) {}

PipeTransfers::~PipeTransfers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    const char byte = 0;
    if (write(control_[1], &byte, 1) < 0) {}
    thread_.join();
    for (Job& job : incoming_) close(job.fd);
    close(control_[0]);
    close(control_[1]);
}

void PipeTransfers::Add(Job job) {
    fcntl(job.fd, F_SETFL, fcntl(job.fd, F_GETFL) | O_NONBLOCK);
    job.deadline = Clock::now() + kSelectionAnswerLimit;
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(job));
    }
    const char byte = 1;
    // A full pipe already holds a wake-up.
    if (write(control_[1], &byte, 1) < 0) {}
}

void PipeTransfers::Read(int fd, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) {
    Job job;
    job.fd = fd;
    job.requester = requester;
    job.request = request;
    job.maxBytes = maxBytes;
    Add(std::move(job));
}

void PipeTransfers::Write(int fd, std::string text) {
    Job job;
    job.fd = fd;
    job.reading = false;
    job.data = std::move(text);
    Add(std::move(job));
}

std::vector<PipeTransfers::Answer> PipeTransfers::TakeAnswers() {
    std::lock_guard lock(mutex_);
    return std::exchange(answers_, {});
}

void PipeTransfers::Finish(Job& job, SelectionText::Outcome outcome) {
    close(job.fd);
    job.fd = -1;
    if (!job.reading) return;
    SelectionText text;
    text.outcome = outcome;
    if (outcome == SelectionText::Outcome::Text) text.text = std::move(job.data);
    {
        std::lock_guard lock(mutex_);
        answers_.push_back({job.requester, job.request, std::move(text)});
    }
    wake_();
}

bool PipeTransfers::Serve(Job& job, short revents) {
    if (job.reading) {
        if (!(revents & (POLLIN | POLLHUP | POLLERR))) return false;
        char chunk[16384];
        for (;;) {
            const ssize_t n = read(job.fd, chunk, sizeof chunk);
            if (n > 0) {
                job.data.append(chunk, std::size_t(n));
                // No more than one byte past the limit is needed to know it is too long.
                if (job.data.size() > job.maxBytes) {
                    Finish(job, SelectionText::Outcome::TooLong);
                    return true;
                }
                continue;
            }
            if (n == 0) {
                Finish(job, SelectionText::Outcome::Text);
                return true;
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN) return false;
            // The owner went away mid-way: what it gave is no text to trust.
            Finish(job, SelectionText::Outcome::NoText);
            return true;
        }
    }
    if (!(revents & (POLLOUT | POLLHUP | POLLERR))) return false;
    while (job.sent < job.data.size()) {
        const ssize_t n = write(job.fd, job.data.data() + job.sent, job.data.size() - job.sent);
        if (n > 0) {
            job.sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return false;
        break;  // the reader went away
    }
    Finish(job, SelectionText::Outcome::Text);
    return true;
}

void PipeTransfers::Run() {
    std::vector<Job> jobs;
    std::vector<pollfd> fds;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            for (Job& job : incoming_) jobs.push_back(std::move(job));
            incoming_.clear();
        }
        const auto now = Clock::now();
        // Past its time: a reader gets TimedOut, a write is given up.
        for (Job& job : jobs)
            if (job.fd >= 0 && now >= job.deadline) Finish(job, SelectionText::Outcome::TimedOut);
        std::erase_if(jobs, [](const Job& job) { return job.fd < 0; });
        int timeout = -1;
        for (const Job& job : jobs) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(job.deadline - now).count();
            timeout = timeout < 0 ? int(left) : std::min(timeout, int(left));
        }
        fds.assign(1, pollfd{control_[0], POLLIN, 0});
        for (const Job& job : jobs) fds.push_back({job.fd, short(job.reading ? POLLIN : POLLOUT), 0});
        if (poll(fds.data(), nfds_t(fds.size()), timeout) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            char bytes[64];
            while (read(control_[0], bytes, sizeof bytes) > 0) {}
        }
        for (std::size_t i = 0; i < jobs.size(); ++i)
            if (fds[i + 1].revents) Serve(jobs[i], fds[i + 1].revents);
        std::erase_if(jobs, [](const Job& job) { return job.fd < 0; });
    }
    for (Job& job : jobs) close(job.fd);
}

}  // namespace platform::wayland
